/*
 * Maps the halt a machine stopped with to the name a fuzz target passes to noteOutcome; kinds
 * without a case share halt:other. Returning literals keeps the pointers valid for the whole run.
 */
#pragma once

#include "machine.h"

// The outcome a halt counts as.
inline const char* haltOutcome(halt kind) {
    switch (kind) {
        case halt::programDone:
            return "halt:programDone";
        case halt::invalidInstruction:
            return "halt:invalidInstruction";
        case halt::calculatorOverflow:
            return "halt:calculatorOverflow";
        case halt::inboxEmpty:
            return "halt:inboxEmpty";
        case halt::instructionLimit:
            return "halt:instructionLimit";
        case halt::notReady:
            return "halt:notReady";
        default:
            return "halt:other";
    }
}
