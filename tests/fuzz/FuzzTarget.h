#pragma once

#include <cstddef>
#include <cstdint>

/** The entry point that libFuzzer calls with each input; every *Fuzzer.cpp defines it. */
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
