#pragma once
// The form framework's start-up call, made once before the first form: the framework's
// own UI classes in the global class factory, the registered window messages, and the
// description classes by name for the archives.

void RegisterFormsFramework();
