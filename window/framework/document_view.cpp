/*
 * Fetches a control through controlById, casts it to the class the caller expects and hands it the
 * member.
 */
#include "framework/document_view.h"

#include <QCheckBox>
#include <QLineEdit>

#include "framework/dialog_template.h"
#include "framework/list_control.h"

void DDX_Control(data_exchange& dx, int id, list_box& member) {
    member.bind(qobject_cast<list_box_control*>(controlById(dx.dialog(), id)));
}

// Ticks the box for 1 alone; 0 and 2 both clear it.
void DDX_Check(data_exchange& dx, int id, int& value) {
    if (auto* box = qobject_cast<QCheckBox*>(controlById(dx.dialog(), id))) {
        box->setChecked(value == 1);
    }
}

void DDX_Text(data_exchange& dx, int id, int& value) {
    if (auto* edit = qobject_cast<QLineEdit*>(controlById(dx.dialog(), id))) {
        edit->setText(QString::number(value));
    }
}
