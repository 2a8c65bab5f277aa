#pragma once

namespace CommandLine {

// How a run that opens no window ends.
enum class ExitStatus { Success = 0, Failure = 1, Usage = 2 };

} // namespace CommandLine
