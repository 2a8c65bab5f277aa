#pragma once

#include <QFileDialog>

namespace Platform {

class SaveDialog;

// Qt's file dialog set up as the save dialog says. A pattern typed as the name filters the
// list, and the dialog stays open, the way the proposed "*.jpg" invites.
class SaveFileDialog : public QFileDialog
{
public:
    explicit SaveFileDialog(const SaveDialog &settings, QWidget *parent = nullptr);
    void accept() override;
};

} // namespace Platform
