// The English translation is complete: every text of the sources has its
// finished English, and the .ts holds nothing the sources no longer have.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct Entry {
    QString translation;
    QString type;  // empty when finished; "unfinished", "vanished", "obsolete"
};

// (context, source) -> translation, as the .ts holds them.
QMap<QPair<QString, QString>, Entry> ReadTs(const QString& path) {
    QMap<QPair<QString, QString>, Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    int sources = 0;
    int translations = 0;
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        // A message holding two texts (as a careless merge leaves it) would
        // give one of them the other's English.
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            EXPECT_TRUE(sources == 1 && translations == 1)
                << path.toStdString() << ": a message after \"" << source.toStdString() << "\" holds " << sources
                << " sources and " << translations << " translations";
        }
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("message")) {
            sources = 0;
            translations = 0;
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            ++sources;
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++translations;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            entries.insert({context, source}, {xml.readElementText(), type});
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

std::string Name(const QPair<QString, QString>& key) {
    return (key.first + QStringLiteral(": \"") + key.second + QLatin1Char('"')).toStdString();
}

TEST(Translations, EveryTextHasFinishedEnglish) {
    const auto entries = ReadTs(QStringLiteral(TAVRIN_TS_FILE));
    EXPECT_FALSE(entries.isEmpty());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        EXPECT_TRUE(it->type.isEmpty()) << Name(it.key()) << " is " << it->type.toStdString();
        EXPECT_FALSE(it->translation.isEmpty()) << Name(it.key()) << " has no English";
    }
}

// lupdate brings a copy up to date with the sources: a new text appears as
// unfinished, a text gone from the sources as vanished. Neither may happen.
TEST(Translations, HoldExactlyTheTextsOfTheSources) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("copy.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRIN_TS_FILE), copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(TAVRIN_SOURCE_DIR));
    QStringList arguments = QStringLiteral(TAVRIN_LUPDATE_ARGS).split(QLatin1Char('|'));
    arguments << QStringLiteral("-ts") << copy;
    lupdate.start(QStringLiteral(TAVRIN_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const auto before = ReadTs(QStringLiteral(TAVRIN_TS_FILE));
    const auto after = ReadTs(copy);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key())) {
            ADD_FAILURE() << Name(it.key()) << " is in the sources but has no English in the .ts";
        } else if (it->type == QLatin1String("vanished") || it->type == QLatin1String("obsolete")) {
            ADD_FAILURE() << Name(it.key()) << " is in the .ts but no longer in the sources";
        }
    }
}

}  // namespace
