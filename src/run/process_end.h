// The end of the process: the one place that stops the workers, discards the staged outputs
// and exits.
#pragma once

/// Stops the worker pipelines, removes the temporary output files and exits with `status`.
[[noreturn]] void end_process(int status);
/// Makes a fatal error end the process through `end_process`.
void end_process_on_fatal_errors();
