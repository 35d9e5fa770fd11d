// The components' headers side by side in one file: each constant has one
// home, so none of them clashes with another's.
#include "controller/startup.h"
#include "controller/user_rate.h"
#include "hook/capture.h"
#include "hook/caret.h"
#include "hook/clipboard.h"
#include "hook/euro_key.h"
#include "hook/key_classes.h"
#include "hook/key_handler.h"
#include "hook/key_meaning.h"
#include "hook/send_keys.h"
#include "hook/typeahead.h"
#include "hook/typing.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tools/eurorate/ecb_rates.h"

// The rates tool writes only rates that the controller accepts.
static_assert(eurorate::kRateNumberLimit == controller::kRateNumberLimit);
