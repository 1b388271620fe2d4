#pragma once

// What a list row is besides its text, for screen readers.

#include <initializer_list>
#include <string>
#include <string_view>

// The descriptions that are not empty, in order: "Instruction Counter, Breakpoint".
std::string rowDescription(std::initializer_list<std::string_view> parts);

// A mailbox row's: the counter's mailbox, a breakpoint, a change by the last step.
std::string mailboxRowDescription(bool counter, bool breakpoint, bool changed);
