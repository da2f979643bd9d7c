// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The master player's weights in a text file, as tavo-learn writes them and tavo-sim plays them:
// the colour's own weights on the first line, its rivals' on the second.
#pragma once

#include "game/mastervalue.h"

#include <cstdio>

namespace tavo {

inline bool ReadWeights(const char* path, MasterWeights& weights) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    bool ok = true;
    for (ValueFeatures* set : {&weights.own, &weights.rival})
        for (double& w : *set)
            ok = ok && std::fscanf(file, "%lf", &w) == 1;
    double extra = 0.0;
    ok = ok && std::fscanf(file, "%lf", &extra) != 1;
    std::fclose(file);
    return ok;
}

inline bool WriteWeights(const char* path, const MasterWeights& weights) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr)
        return false;
    for (const ValueFeatures* set : {&weights.own, &weights.rival}) {
        for (int k = 0; k < kValueFeatures; ++k)
            std::fprintf(file, "%s%.9g", k ? " " : "", (*set)[k]);
        std::fprintf(file, "\n");
    }
    return std::fclose(file) == 0;
}

} // namespace tavo
