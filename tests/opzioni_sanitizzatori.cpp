// Run-time options of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
// for the test programs of a build with QV_SANITIZE: every report stops the program
// (and so fails its test), whether or not the tests are started by CTest. An option
// set in the environment (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still wins.

extern "C" {

const char* __asan_default_options()
{
    // allocator_may_return_null: an allocation that cannot be made fails as in a plain
    // build (operator new throws std::bad_alloc), so that the programs' handling of it
    // can be tested.
    return "halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:"
           "allocator_may_return_null=1";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks that belong to the system's libraries, not to this program: memory that
// fontconfig and the Qt platform plugin keep for the life of the process.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

}
