#pragma once

#include <array>

//==============================================================================
/**
    One row of the parameter table: what a rack value is called and how many positions its
    control has. The texts are fixed-size byte strings so that the whole table is a constant.
*/
struct ParamInfo
{
    static constexpr int maxTextLength = 24;
    using Text = std::array<char, maxTextLength>;

    Text paramId {};
    Text displayName {};
    float minValue = 0.0f;
    float maxValue = 0.1f;
    float defaultValue = 0.0f;
    float numSteps = 512.0f;
};
