// The resource identifiers that the resource script and the code share; plain macros, since
// the resource compiler reads this header too.
#pragma once

#define kAboutDialogId 103
#define kAboutIconId 107
#define kSmallIconId 108
#define kAboutVersionControlId 1001
#define kAboutCreditsControlId 1002
#define kTraceDialogId 104
#define kTraceThresholdLabelId 1101
#define kTraceThresholdId 1102
#define kTraceAutomaticId 1103
#define kTraceToleranceLabelId 1104
#define kTraceToleranceId 1105
#define kTracePreviewId 1106
#define kTraceNoteId 1107
