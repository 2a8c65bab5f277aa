/*
 * Turns messages and caught exceptions into boxes, all shown through dialogs(), so a replacement
 * set there receives them as well.
 */
#include "Messages.h"

#include "Application.h"
#include "Dialogs.h"
#include "Failure.h"

#include <new>

namespace Platform {

void showErrorBox(const QString &message)
{
    dialogs().showMessage(QMessageBox::Critical, applicationTitle(),
                          Geometry::withFullStop(message));
}

void showInformationBox(const QString &message)
{
    dialogs().showMessage(QMessageBox::Information, QStringLiteral("Information"), message);
}

void showCurrentException() noexcept
{
    try {
        try {
            // Rethrows the exception being handled to sort it by type; with none in flight this
            // would end the program. bad_alloc is caught ahead of std::exception, its base, which
            // would otherwise take it.
            throw;
        } catch (const Geometry::Failure &failure) {
            showErrorBox(failure.message());
        } catch (const std::bad_alloc &) {
            showErrorBox(Geometry::outOfMemoryMessage());
        } catch (const std::exception &e) {
            showErrorBox(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            showErrorBox(Geometry::unknownFailureMessage());
        }
    } catch (...) {
        // Showing the box failed as well; nothing is left to tell the user with.
    }
}

} // namespace Platform
