/*
 * Gives the settings-file tests a temporary folder, raw file access that bypasses the window, and
 * a way to trigger its menu commands. A test queues a path with Choose before the Command that
 * opens a file dialog, then compares the bytes on disk with the image the window holds.
 */
#pragma once

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/DialogFixture.h"

class SettingsFiles : public DialogFixture {
protected:
    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray Pattern(int size) {
        QByteArray bytes(size, 0);
        // Values wrap at 256: byte 4 is 31, byte 36 is 255 and byte 37 is 6.
        for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        return bytes;
    }
    static QByteArray Bytes(const SettingsImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize);
    }

    // The file dialog's next answer.
    void Choose(const QString& path) {
        prompter_.files.push_back({true, path, QFileInfo(path).fileName()});
    }
    void Command(int id) { dlg().MenuCommand(id)->trigger(); }

    // Settings with a recognisable head and tail, kept (as a copy opened
    // from the backups is), so that replacing them asks nothing.
    void MarkHeadAndTail() {
        SettingsImage image = work();
        image.SetSpare0(0x11);
        image.SetDeviceId(0x2233);
        image.SetSpare84(0x44);
        image.SetRpm1(2345);
        Show(image);
        dlg().m_doc.OpenedFile("marked.edt", image, true);
        dlg().ShowDocument();
    }

    QTemporaryDir folder_;
};
