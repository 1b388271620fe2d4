#pragma once

#include "framework/dialog_template.h"

// Dialog 101, the machine form.
const dialog_template& formTemplate();
// Dialog 100, the About box.
const dialog_template& aboutTemplate();
