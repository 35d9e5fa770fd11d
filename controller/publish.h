// One store per published field, through the controller's seam, with the
// field's width in the block.
#pragma once

#include <cstdint>

#include "controller/platform.h"
#include "shared/settings_block.h"

inline void PublishSeparatorOn(const ControllerPlatform& p, uint32_t v) { p.Store(p.Context, kSeparatorOnOffset, 4, v); }
inline void PublishConfirmOn(const ControllerPlatform& p, uint32_t v) { p.Store(p.Context, kConfirmOnOffset, 4, v); }
inline void PublishAppendSymbolOn(const ControllerPlatform& p, uint32_t v) { p.Store(p.Context, kAppendSymbolOnOffset, 4, v); }
inline void PublishConversionCode(const ControllerPlatform& p, uint8_t v) { p.Store(p.Context, kConversionCodeOffset, 1, v); }
inline void PublishEuroKey(const ControllerPlatform& p, uint8_t v) { p.Store(p.Context, kEuroKeyOffset, 1, v); }
inline void PublishDecimalKey(const ControllerPlatform& p, uint8_t v) { p.Store(p.Context, kDecimalKeyOffset, 1, v); }
inline void PublishScale(const ControllerPlatform& p, int32_t v) { p.Store(p.Context, kScaleOffset, 4, static_cast<uint32_t>(v)); }
inline void PublishRate(const ControllerPlatform& p, int32_t v) { p.Store(p.Context, kRateOffset, 4, static_cast<uint32_t>(v)); }
inline void PublishLanguageId(const ControllerPlatform& p, uint16_t v) { p.Store(p.Context, kLanguageIdOffset, 2, v); }
inline void PublishUserNoCents(const ControllerPlatform& p, uint8_t v) { p.Store(p.Context, kUserNoCentsOffset, 1, v); }
inline void PublishUserFromEuro(const ControllerPlatform& p, uint8_t v) { p.Store(p.Context, kUserFromEuroOffset, 1, v); }

// The two user-defined flags as 0 or 1: only the controller should write
// them, but any program can, and a stray value must not give a
// ConversionCode outside 0, 6, 10 and 16.
inline uint8_t ReadUserNoCents(const ControllerPlatform& p) { return p.Load(p.Context, kUserNoCentsOffset, 1) != 0 ? 1 : 0; }
inline uint8_t ReadUserFromEuro(const ControllerPlatform& p) { return p.Load(p.Context, kUserFromEuroOffset, 1) != 0 ? 1 : 0; }
