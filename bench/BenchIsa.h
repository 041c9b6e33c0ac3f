#pragma once

#include "network/FastKernels.h"

#include <cstdio>
#include <cstdlib>

// Puts the fast path on the set that VELMIK_ISA names, if any; false, with a
// message naming program, when the name is unknown or the processor lacks
// that set.
inline bool ChooseIsa(const char *program)
{
    const char *name = std::getenv("VELMIK_ISA");
    if (!name || !*name)
        return true;
    fastkernels::Isa isa;
    if (!fastkernels::ParseIsa(name, isa)) {
        std::fprintf(stderr, "%s: unknown instruction set '%s' (VELMIK_ISA: sse2, plain, avx2, avx512)\n", program,
                     name);
        return false;
    }
    if (fastkernels::SetActiveIsa(isa) != isa) {
        std::fprintf(stderr, "%s: this processor lacks %s (VELMIK_ISA)\n", program, fastkernels::IsaName(isa));
        return false;
    }
    return true;
}
