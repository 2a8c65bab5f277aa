#pragma once

// The result sheet saved as a picture: a baseline JFIF file, quality 80, without a stated
// resolution.

#include <QByteArray>
#include <QString>

class QIODevice;
class QImage;

namespace Output {

QByteArray encodeJpeg(const QImage &picture);
// Throws Geometry::Failure when the device refuses a write.
void writeJpeg(const QImage &picture, QIODevice &device);
// Replaces an existing file without asking, but only once the new one is complete: a
// failed write leaves the old file as it was.
void writeJpegFile(const QImage &picture, const QString &fileName);

} // namespace Output
