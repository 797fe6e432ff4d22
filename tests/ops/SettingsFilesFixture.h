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
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray Pattern(int size) {
        QByteArray bytes(size, 0);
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

    // A working image with a recognisable head and tail.
    void MarkHeadAndTail() {
        work().SetSpare0(0x11);
        work().SetDeviceId(0x2233);
        work().SetSpare84(0x44);
        work().SetRpm1(2345);
    }

    QTemporaryDir folder_;
};
