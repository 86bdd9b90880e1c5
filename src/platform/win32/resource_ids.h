// The resource identifiers that the resource script and the code share; plain macros, since
// the resource compiler reads this header too.
#pragma once

#define kAboutDialogId 103
#define kAboutIconId 107
#define kSmallIconId 108
#define kAboutVersionControlId 1001
#define kAboutCreditsControlId 1002
