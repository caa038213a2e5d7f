#pragma once

class QString;

// Starts the batch file scriptPath with workingDirectory as its working
// directory, in a visible window, and returns at once without waiting for it.
// On Windows the shell's default action for the file runs it; elsewhere the
// game runs under Wine, so the `wine` found on PATH starts it in a new console
// window. True when the script was started.
bool StartScript(const QString& scriptPath, const QString& workingDirectory);
