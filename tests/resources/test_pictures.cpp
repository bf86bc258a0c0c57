/*
 * Checks the seating chart pictures in three ways. The drawing function must give every known kind
 * a distinct, non-blank image at its size from kSizes, ignore case, and return a null image for
 * unknown names. The pictures tool must write each kind as a BMP holding exactly the drawn pixels,
 * plus two logo PNGs. imagesFolder must follow the TAMZO_IMAGES variable when it is set, and
 * otherwise find the build tree's images folder.
 */
#include "resources/pictures.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

#include <map>

namespace res = tamzo::resources;

namespace {

// The size a seating chart place of each kind takes at 800x600.
const std::map<QString, QSize> kSizes{
    {"Round2", {64, 64}},   {"Round4", {64, 64}}, {"Square2", {64, 64}}, {"Square4", {64, 64}},
    {"Rect6", {96, 64}},    {"Rect8", {128, 64}}, {"Booth4", {64, 64}},  {"Booth6", {96, 64}},
    {"BarStool", {64, 64}}, {"Plant", {64, 64}},  {"Pillar", {64, 64}},
};

}  // namespace

TEST(TablePictures, EveryNameDrawsItsOwnPictureAtItsSize)
{
    const QStringList names = res::tablePictureNames();
    // The counts match, and each name must be found in kSizes, so the name list and the size table
    // cover the same kinds.
    ASSERT_EQ(names.size(), static_cast<qsizetype>(kSizes.size()));
    QSet<QByteArray> seen;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(kSizes.count(name));
        const QImage image = res::drawTablePicture(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), kSizes.at(name));
        // Names are compared without regard to case.
        EXPECT_TRUE(res::drawTablePicture(name.toUpper()) == image);
        EXPECT_TRUE(res::drawTablePicture(name.toLower()) == image);
        // Not a blank: the corner is the floor, the centre is furniture.
        EXPECT_NE(image.pixel(0, 0), image.pixel(image.width() / 2, image.height() / 2));
        // Each image's raw bytes go into a set; if any two names drew identical pixels, the set
        // ends smaller than the name list.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), names.size()) << "two names draw the same picture";

    // Round3 is not a kind in the table, and an empty name names nothing, so both must give a null
    // image.
    EXPECT_TRUE(res::drawTablePicture(QStringLiteral("Round3")).isNull());
    EXPECT_TRUE(res::drawTablePicture(QString()).isNull());
}

TEST(TablePictures, ToolWritesEveryPictureAndLogo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("nested/IMAGES"));
    QProcess tool;
    // The output path is two levels below a fresh folder, so a zero exit shows the tool created
    // the missing folders.
    tool.start(QStringLiteral(TAMZO_PICTURES_PATH), {folder});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    for (const QString& name : res::tablePictureNames()) {
        SCOPED_TRACE(name.toStdString());
        QImageReader reader(folder + QStringLiteral("/ROOMS/") + name + QStringLiteral(".bmp"));
        EXPECT_EQ(reader.format(), QByteArray("bmp"));
        const QImage loaded = reader.read();
        ASSERT_FALSE(loaded.isNull()) << reader.errorString().toStdString();
        // The loaded BMP is converted to RGB32 so that its format matches the drawn image, because
        // QImage equality also compares format; a match then means identical pixels.
        EXPECT_TRUE(loaded.convertToFormat(QImage::Format_RGB32) == res::drawTablePicture(name));
    }
    for (const auto& [file, size] :
         {std::pair{"LOGO_LARGE.png", QSize(400, 120)}, {"LOGO_SMALL.png", QSize(160, 48)}}) {
        SCOPED_TRACE(file);
        const QImage logo(folder + QLatin1Char('/') + QLatin1String(file), "PNG");
        ASSERT_FALSE(logo.isNull());
        EXPECT_EQ(logo.size(), size);
        // Transparent corner, opaque badge.
        EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
        // The centre of each logo is fully opaque (alpha 255), while its corner pixel is fully
        // transparent.
        EXPECT_EQ(qAlpha(logo.pixel(size.width() / 2, size.height() / 2)), 255);
    }
}

TEST(TablePictures, ProgramFindsTheBuildTreesPictures)
{
    // The current TAMZO_IMAGES is saved so it can be put back after the variable is unset for the
    // search.
    const QByteArray saved = qgetenv("TAMZO_IMAGES");
    qputenv("TAMZO_IMAGES", "/somewhere/IMAGES");
    EXPECT_EQ(res::imagesFolder(), QStringLiteral("/somewhere/IMAGES"));
    qunsetenv("TAMZO_IMAGES");
    const QString found = res::imagesFolder();
    // The variable is restored right after the lookup, before the checks that could fail.
    if (!saved.isEmpty()) qputenv("TAMZO_IMAGES", saved);
    // Canonical paths are compared so that two spellings of the same folder still match.
    EXPECT_EQ(QFileInfo(found).canonicalFilePath(), QFileInfo(QStringLiteral(TAMZO_BUILD_IMAGES)).canonicalFilePath());
    EXPECT_TRUE(QFileInfo::exists(found + QStringLiteral("/ROOMS/Round4.bmp")));
}
