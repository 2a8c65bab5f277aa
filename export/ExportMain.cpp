#include <type_traits>

#include "ExportDialog.h"
#include "ExportModule.h"
#include "Failure.h"

#include <new>

extern "C" Q_DECL_EXPORT bool paginorShowExportDialog(const Window::ExportPage &page,
                                                      QWidget *parent, QString &why)
{
    // The dialog's refusals stand in it; this catches what fails as it is built or torn down,
    // which the window's guard then shows. Nothing leaves the module, not even a failure to
    // say why.
    try {
        try {
            Export::ExportDialog dialog(page, parent);
            dialog.exec();
            return true;
        } catch (const Geometry::Failure &failure) {
            why = failure.message();
        } catch (const std::bad_alloc &) {
            why = Geometry::outOfMemoryMessage();
        } catch (...) {
            why = Geometry::unknownFailureMessage();
        }
    } catch (...) {
    }
    return false;
}

static_assert(std::is_same_v<decltype(paginorShowExportDialog), ShowExportDialog>);
