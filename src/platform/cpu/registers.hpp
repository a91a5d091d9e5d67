// The real-mode register file as native services see it.
#pragma once

#include <cstdint>

namespace zorvane {

// FLAGS bits.
inline constexpr uint16_t FLAG_CF = 0x0001;
inline constexpr uint16_t FLAG_PF = 0x0004;
inline constexpr uint16_t FLAG_AF = 0x0010;
inline constexpr uint16_t FLAG_ZF = 0x0040;
inline constexpr uint16_t FLAG_SF = 0x0080;
inline constexpr uint16_t FLAG_TF = 0x0100;
inline constexpr uint16_t FLAG_IF = 0x0200;
inline constexpr uint16_t FLAG_DF = 0x0400;
inline constexpr uint16_t FLAG_OF = 0x0800;

// The byte registers are not stored. Each half is shifted or masked out of its 16-bit field on
// every call, so a write to ax shows in al() and ah() at once, and a byte setter changes only its
// own half.
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0, sp = 0;
    uint16_t ds = 0, es = 0, ss = 0, cs = 0;
    uint16_t ip = 0;
    uint16_t flags = 0x0202;  // IF set, bit 1 always set

    uint8_t al() const { return uint8_t(ax); }
    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }
    void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    // The low byte is kept and v moves into bits 8 to 15: with ax = 0x1234 and v = 0xAB, 0x0034 |
    // 0xAB00 gives 0xAB34.
    void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }

    bool carry() const { return (flags & FLAG_CF) != 0; }
    // Touches the carry bit alone, so 0x0202 becomes 0x0203 when set and returns to 0x0202 when
    // cleared. The cast is needed because ~ and | work on int.
    void set_carry(bool on) { flags = on ? uint16_t(flags | FLAG_CF) : uint16_t(flags & ~FLAG_CF); }
    bool zero() const { return (flags & FLAG_ZF) != 0; }
    void set_zero(bool on) { flags = on ? uint16_t(flags | FLAG_ZF) : uint16_t(flags & ~FLAG_ZF); }
};

}  // namespace zorvane
