/*
 * Turns a message kind and its arguments into the error file's text and a record for the thread's
 * listener. Both outputs are optional and independent: report skips a null error_file and builds
 * no record when nobody listens.
 */
#include "messages.h"

namespace quorrel {

namespace {

thread_local message_listener* listener = nullptr;

constexpr bool forms_in_kind_order() {
    for (std::size_t k = 0; k < message_forms.size(); ++k) {
        // An entry out of place, such as kind 1 at index 2, stops the build.
        if (static_cast<std::size_t>(message_forms[k].kind) != k) {
            return false;
        }
    }
    return true;
}
static_assert(forms_in_kind_order(), "form_of finds a kind's form by its number");

}  // namespace

const message_form& form_of(message_kind kind) {
    return message_forms[static_cast<std::size_t>(kind)];
}

listener_binding::listener_binding(message_listener* bound) {
    listener = bound;
}

listener_binding::~listener_binding() {
    // An outer binding is not restored; afterwards the thread has no listener.
    listener = nullptr;
}

message_listener* bound_listener() {
    return listener;
}

void report(message_kind kind, const message_place& at, std::initializer_list<format_arg> args) {
    const message_form& form = form_of(kind);
    std::string text = formatted(form.text, args);
    if (error_file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), error_file);
    }
    if (listener == nullptr) {
        return;
    }
    message found;
    found.kind = kind;
    found.found_by = form.found_by;
    // The file already has its line feed; only the record goes without.
    if (text.ends_with('\n')) {
        text.pop_back();
    }
    found.text = std::move(text);
    if (form.line != line_reference::whole_source) {
        found.line = at.line;
        found.column = at.column;
        found.width = at.width;
    }
    for (const format_arg& arg : args) {
        found.arguments.emplace_back(arg.m_is_number ? message_argument(arg.m_number)
                                                     : message_argument(std::string(arg.m_text)));
    }
    // The record is local to this call, so a listener that keeps it must copy it.
    listener->reported(found);
}

}  // namespace quorrel
