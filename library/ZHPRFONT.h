// Soft-font download: the family's 14 font files sent unchanged to an HP-compatible laser
// printer, with a progress window.
//
// The fonts lie in the font directory: the directory of the environment variable YKP when the
// installed product (field 6) is YK, SystemDir otherwise. With the environment variable
// CLEARFONTS set the printer's soft fonts are deleted first (ESC "*c0F").
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kFontFiles = 14;
inline constexpr std::array<const char*, kFontFiles> kFontFileNames = {
    "KZMW06NN.HPF", "KZMW06BN.HPF", "KZMW07NN.HPF", "KZMW07BN.HPF", "KZMW08NN.HPF",
    "KZMW08BN.HPF", "KZMW10NN.HPF", "KZMW10BN.HPF", "KZMW12NN.HPF", "KZMW12BN.HPF",
    "KZMW14NN.HPF", "KZMW14BN.HPF", "KZMW18BN.HPF", "KZMWSYMB.HPF"};
inline constexpr int kFontPieceLength = 1024;
inline constexpr int16_t kNotHpCompatible = -3;

// The font directory, ending with "\".
std::string FontDirectory();

// Sends the font files to the printer of the default slot (opened without initialisation). 0 when
// every file was sent; -3 when the printer is not HP compatible (second character of field 15
// not "1"; a message says so and no device is opened); -1 when the user cancelled; 53 when a font
// file is missing (the files before it were sent; a message says so); another run-time error.
int16_t DownloadFonts();
