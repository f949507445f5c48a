// Run-time defaults of the sanitizer build, compiled into every program of
// it, so a test or the client started by hand behaves as under CTest.
//
// detect_leaks=0: Qt, fontconfig and gRPC keep process-lifetime allocations
// that LeakSanitizer reports at exit; the leaks of our own code are not what
// this build is for. Every other report stops the program with a stack.
//
// Programs that load Qt WebEngine (MORLAN_LOADS_WEB_ENGINE: the client, whose
// OAuth window is on it, and that window's tests) also take
// new_delete_type_mismatch=0: WebEngine's own page teardown frees a Chromium
// object through a base of another size, inside libQt6WebEngineCore, and
// AddressSanitizer has no suppression for that report by library.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1:"
           "strict_init_order=1"
#ifdef MORLAN_LOADS_WEB_ENGINE
           ":new_delete_type_mismatch=0"
#endif
        ;
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
