/*
 * Adds the argument to another library's result: 2 gives 42.
 */
#include "kernel/data/binding/export.h"

extern "C" int _BASE_ONLY();

EXPORTED int _PROBE(int addend)
{
    return _BASE_ONLY() + addend;
}
