#include "app/QDX_DEVApplication.h"

// The framework's standard entry point, with the application made by createApplication.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wmissing-prototypes")
juce::JUCEApplicationBase* juce_CreateApplication() { return createApplication(); }
JUCE_MAIN_FUNCTION_DEFINITION
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
