// The processor of the virtual PC, as the detection code of DOS programs finds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvane {

enum class CpuModel : uint8_t {
    I386,  // a 386 without a coprocessor: no CPUID, AC or ID flag, no 486 instructions
    I486,  // a 486DX with its floating-point unit: CPUID, the AC and ID flags, BSWAP,
           // XADD, CMPXCHG, INVD, WBINVD and the x87 instruction set
};
inline constexpr CpuModel DEFAULT_CPU_MODEL = CpuModel::I486;

// "386" or "486"; nothing for any other name.
inline std::optional<CpuModel> parse_cpu_model(std::string_view name) {
    if (name == "386") return CpuModel::I386;
    if (name == "486") return CpuModel::I486;
    return std::nullopt;
}

// The 486 has its FPU on the chip; on the 386 coprocessor instructions take their operand
// and do nothing, so detection code finds none.
inline bool has_coprocessor(CpuModel model) { return model == CpuModel::I486; }

}  // namespace zorvane
