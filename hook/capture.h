// Following a typed amount key by key in AmountBuffer. The capture holds
// exactly the amount that the user's keys left just before the caret, or
// nothing: whatever it cannot follow exactly resets it.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/key_stroke.h"
#include "hook/platform.h"
#include "shared/virtual_keys.h"

bool ISDIGITKEY(uint32_t virtualKey);
bool IsDecimalKey(uint32_t virtualKey);
// Keys that neither type a character that ends a number nor move the caret
// (Ctrl, Alt, Delete, Insert, Escape, the function keys...), or that may type
// a digit the capture cannot see: after them a number before the caret may go on.
bool IsSilentKey(uint32_t virtualKey);
// Page Up, Page Down, End, Home and the arrows.
bool IsCaretMoveKey(uint32_t virtualKey);
// A character that belongs to a number on screen: a digit, "." or ",".
bool IsNumberCharacter(uint16_t character);

// What a digit or decimal key types in the keyboard layout in force with the
// modifiers held now.
TypedKey MeaningOfKey(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers);

// The handlers of the keys that make an amount. OnDigit stores the key code
// as given (0x30..0x39 or 0x60..0x69).
void OnDigit(HookState& state, uint8_t virtualKey);
void OnDecimal(HookState& state);
void OnBackspace(HookState& state);
// A digit or decimal key as the frame decoded it, with its meaning in the
// layout; before a new amount is started, the characters around the caret
// are read.
void OnNumberKey(HookState& state, const HookPlatform& platform, KeyStroke& key);
// Any key but Backspace, a digit or decimal key, or the euro key acting as
// one: a boundary, or a key after which a number may go on.
void OnOtherKey(HookState& state, const KeyStroke& key);

// The reset at a boundary: nothing captured, and the next digit may start an
// amount. Ends every conversion and follows every key that is not part of a number.
void RESETCAPTURE(HookState& state);
// The reset inside a number the capture cannot follow: nothing is captured
// until the next boundary.
void LoseCapture(HookState& state);
// Something is captured, or the capture is lost inside a number.
bool CaptureInUse(const HookState& state);

// At every key acted on, before its handler, with the focus window now: a
// mouse press since the latest key with the caret no longer where that key
// left it, or another focus window, is a boundary.
void FollowCaret(HookState& state, const HookPlatform& platform, uintptr_t focus);
// At a key release: the caret as the released key left it, for FollowCaret.
void NoteCaret(HookState& state, const HookPlatform& platform);
// The mouse hook's whole work: a button press may move the caret.
void OnMouseMessage(HookState& state, uint32_t message);
