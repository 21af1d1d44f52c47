// Include a native (Linux) library's headers between native_begin.h and native_end.h: with the
// Windows macros visible, headers such as libpng's declare the Windows calling convention.
// (No include guard: the pair may be used several times in one file.)
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("__WIN32__")
#pragma push_macro("__WIN32")
#pragma push_macro("_WIN64")
#pragma push_macro("__WIN64")
#pragma push_macro("__WIN64__")
#undef _WIN32
#undef WIN32
#undef __WIN32__
#undef __WIN32
#undef _WIN64
#undef __WIN64
#undef __WIN64__
