#pragma once

// The view's side of document and view: one-way data exchange from the view's members
// into the controls of its form. Nothing is read back.

class QWidget;
class list_box;

class data_exchange {
  public:
    explicit data_exchange(QWidget& dialog) : m_dialog(dialog) {}
    QWidget& dialog() const { return m_dialog; }

  private:
    QWidget& m_dialog;
};

void DDX_Control(data_exchange& dx, int id, list_box& member);
void DDX_Check(data_exchange& dx, int id, int& value);
void DDX_Text(data_exchange& dx, int id, int& value);
