#pragma once

// The "Schrift" field: an editable list of the families --font accepts, completed as one types
// (any part of a name, in any case), each family shown in its own face where that face sets
// the Latin alphabet. What is typed stays free text: the command line checks it.

#include <QComboBox>

namespace Export {

class FontFamilyList : public QComboBox
{
public:
    explicit FontFamilyList(QWidget *parent = nullptr);

    // Asks the drawing module for the families the first time, and only then sets up the
    // completion: both would otherwise slow every opening of the dialog, most of which never
    // name a font.
    void fill();

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_filled = false;
};

} // namespace Export
