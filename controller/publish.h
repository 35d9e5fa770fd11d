// One store per published field, through the controller's seam, with the
// field's width in the block.
#pragma once

#include <cstdint>

#include "controller/platform.h"
#include "shared/settings_block.h"

inline void PublishSeparatorOn(const ControllerPlatform& p, uint32_t v) { Store(p, kSeparatorOnOffset, 4, v); }
inline void PublishConfirmOn(const ControllerPlatform& p, uint32_t v) { Store(p, kConfirmOnOffset, 4, v); }
inline void PublishAppendSymbolOn(const ControllerPlatform& p, uint32_t v) { Store(p, kAppendSymbolOnOffset, 4, v); }
inline void PublishConversionCode(const ControllerPlatform& p, uint8_t v) { Store(p, kConversionCodeOffset, 1, v); }
inline void PublishEuroKey(const ControllerPlatform& p, uint8_t v) { Store(p, kEuroKeyOffset, 1, v); }
inline void PublishDecimalKey(const ControllerPlatform& p, uint8_t v) { Store(p, kDecimalKeyOffset, 1, v); }
inline void PublishScale(const ControllerPlatform& p, int32_t v) { Store(p, kScaleOffset, 4, static_cast<uint32_t>(v)); }
inline void PublishRate(const ControllerPlatform& p, int32_t v) { Store(p, kRateOffset, 4, static_cast<uint32_t>(v)); }
inline void PublishLanguageId(const ControllerPlatform& p, uint16_t v) { Store(p, kLanguageIdOffset, 2, v); }
inline void PublishUserNoCents(const ControllerPlatform& p, uint8_t v) { Store(p, kUserNoCentsOffset, 1, v); }
inline void PublishUserFromEuro(const ControllerPlatform& p, uint8_t v) { Store(p, kUserFromEuroOffset, 1, v); }

// The two user-defined flags as 0 or 1: only the controller should write
// them, but any program can, and a stray value must not give a
// ConversionCode outside 0, 6, 10 and 16.
inline uint8_t ReadUserNoCents(const ControllerPlatform& p) { return Load(p, kUserNoCentsOffset, 1) != 0 ? 1 : 0; }
inline uint8_t ReadUserFromEuro(const ControllerPlatform& p) { return Load(p, kUserFromEuroOffset, 1) != 0 ? 1 : 0; }
