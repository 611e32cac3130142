/*
 * Exports a function returning 40, which the plugin library calls.
 */
#include "kernel/data/binding/export.h"

EXPORTED int _BASE_ONLY()
{
    return 40;
}
