#pragma once

// How a studio computer watches the shared files: another computer's change is looked for
// twice a second, and the panes rebuild for such changes at most once a second. The messages
// database and the directory are watched alike, so either kind of change shows within a
// second.
namespace ChangeWatchTiming {
constexpr int kPollMs = 500;
constexpr int kMinGapMs = 1000;
} // namespace ChangeWatchTiming
