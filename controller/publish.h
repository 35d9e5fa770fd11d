// One store per published field, through the controller's seam, at the
// field's place in the block.
#pragma once

#include <cstdint>

#include "controller/platform.h"
#include "shared/settings_block.h"

inline void PublishSeparatorOn(const ControllerPlatform& p, uint32_t v) { Store(p, kSeparatorOnField, v); }
inline void PublishConfirmOn(const ControllerPlatform& p, uint32_t v) { Store(p, kConfirmOnField, v); }
inline void PublishAppendSymbolOn(const ControllerPlatform& p, uint32_t v) { Store(p, kAppendSymbolOnField, v); }
inline void PublishConversionCode(const ControllerPlatform& p, uint8_t v) { Store(p, kConversionCodeField, v); }
inline void PublishEuroKey(const ControllerPlatform& p, uint8_t v) { Store(p, kEuroKeyField, v); }
inline void PublishDecimalKey(const ControllerPlatform& p, uint8_t v) { Store(p, kDecimalKeyField, v); }
inline void PublishScale(const ControllerPlatform& p, int32_t v) { Store(p, kScaleField, static_cast<uint32_t>(v)); }
inline void PublishRate(const ControllerPlatform& p, int32_t v) { Store(p, kRateField, static_cast<uint32_t>(v)); }
inline void PublishLanguageId(const ControllerPlatform& p, uint16_t v) { Store(p, kLanguageIdField, v); }
inline void PublishUserNoCents(const ControllerPlatform& p, uint8_t v) { Store(p, kUserNoCentsField, v); }
inline void PublishUserFromEuro(const ControllerPlatform& p, uint8_t v) { Store(p, kUserFromEuroField, v); }

// The two user-defined flags as 0 or 1: only the controller should write
// them, but any program can, and a stray value must not give a
// ConversionCode outside 0, 6, 10 and 16.
inline uint8_t ReadUserNoCents(const ControllerPlatform& p) { return Load(p, kUserNoCentsField) != 0 ? 1 : 0; }
inline uint8_t ReadUserFromEuro(const ControllerPlatform& p) { return Load(p, kUserFromEuroField) != 0 ? 1 : 0; }
