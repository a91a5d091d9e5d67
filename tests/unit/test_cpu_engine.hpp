// The CPU engine the unit tests' machines run on: ZORVANE_CPU when it names one (the
// suite runs once on each engine), else the default.
#pragma once

#include <cstdlib>

#include "platform/cpu/cpu.hpp"

namespace zorvane {

inline CpuEngine test_cpu_engine() {
    if (const char* name = std::getenv("ZORVANE_CPU"))
        if (auto engine = parse_cpu_engine(name)) return *engine;
    return DEFAULT_CPU_ENGINE;
}

}  // namespace zorvane
