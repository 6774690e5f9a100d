/*
 * Reads and writes the transmitter configuration files of all five versions. Loading first checks
 * that the file exists and that its size is one of the five known sizes, then reads the whole
 * file. ConfigFromFileBytes then checks that the magic text matches the size. For an older version
 * it rebuilds a current byte image by copying each field from its old offset. Fields the version
 * lacks then get fixed values. Saving turns ConfigRecord into its byte image with ToBytes and
 * writes it through QSaveFile after asking before an overwrite. Both entry points report failure
 * by returning true with the message in `name`, and both remember the folder of a file picked in
 * the dialog.
 */
#include "model/ConfigFile.h"
#include "model/Definice.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "texts/Retezce.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

// The filter is built from pairs of description and pattern separated by `|`, so entry 2 is the
// `*.qdf` pair that both dialogs preselect with filterIndex 2.
const char* const ConfigDialogFilter =
    "Text Files|*.txt|Transmitter Configuration Files|*.qdf|Linearization Parameters File|*.lin|All Files|*.*";

namespace {
using F = TConfigField;
using TOldPlace = TOlderFieldPlace;

// Where the older versions keep the fields they have; the bytes between
// fields of the 588 and 600 versions are alignment fill.
const std::vector<TOldPlace> kLayout622 = {
    {F::Magic, 0}, {F::RangeLow, 11}, {F::RangeHigh, 19}, {F::CorrLow, 27}, {F::CorrHigh, 35},
    {F::Damping, 43}, {F::CompFlags, 51}, {F::Comp1Level, 52}, {F::Comp1Hyst, 60},
    {F::Comp2Level, 68}, {F::Comp2Hyst, 76}, {F::RangeCode, 84}, {F::ConnCode, 85},
    {F::Flags, 86}, {F::LeadRes1, 87}, {F::CjTemp, 95}, {F::CjPoly, 103}, {F::LinCoef, 135},
    {F::DisplayScale, 423}, {F::UnitCode, 431}, {F::AddrParity, 432}, {F::BaudCode, 433},
    {F::SerialNumber, 434}, {F::ChangeDate, 438}, {F::Manufacturer, 446}, {F::IdentText, 479},
    {F::ManufDate, 512}, {F::UserNote, 545}, {F::WorkingTime, 578}, {F::SatCodes, 582},
    {F::ErrCodes, 586}, {F::CodeCubic, 590},
};
// Has the same fields as kLayout600 but with less fill between them. SatCodes, ErrCodes and
// CodeCubic are not in this version, so they stay zero in the rebuilt image.
const std::vector<TOldPlace> kLayout588 = {
    {F::Magic, 0}, {F::RangeLow, 12}, {F::RangeHigh, 20}, {F::CorrLow, 28}, {F::CorrHigh, 36},
    {F::Damping, 44}, {F::CompFlags, 52}, {F::Comp1Level, 56}, {F::Comp1Hyst, 64},
    {F::Comp2Level, 72}, {F::Comp2Hyst, 80}, {F::RangeCode, 88}, {F::ConnCode, 89},
    {F::Flags, 90}, {F::LeadRes1, 92}, {F::CjTemp, 100}, {F::CjPoly, 108}, {F::LinCoef, 140},
    {F::DisplayScale, 428}, {F::UnitCode, 436}, {F::AddrParity, 437}, {F::BaudCode, 438},
    {F::SerialNumber, 440}, {F::ChangeDate, 444}, {F::Manufacturer, 452}, {F::IdentText, 485},
    {F::ManufDate, 518}, {F::UserNote, 551}, {F::WorkingTime, 584},
};
// Field for field the same as kLayout588, only further apart. For example RangeLow lies at 16 here
// and at 12 there, after the 11 magic bytes.
const std::vector<TOldPlace> kLayout600 = {
    {F::Magic, 0}, {F::RangeLow, 16}, {F::RangeHigh, 24}, {F::CorrLow, 32}, {F::CorrHigh, 40},
    {F::Damping, 48}, {F::CompFlags, 56}, {F::Comp1Level, 64}, {F::Comp1Hyst, 72},
    {F::Comp2Level, 80}, {F::Comp2Hyst, 88}, {F::RangeCode, 96}, {F::ConnCode, 97},
    {F::Flags, 98}, {F::LeadRes1, 104}, {F::CjTemp, 112}, {F::CjPoly, 120}, {F::LinCoef, 152},
    {F::DisplayScale, 440}, {F::UnitCode, 448}, {F::AddrParity, 449}, {F::BaudCode, 450},
    {F::SerialNumber, 452}, {F::ChangeDate, 456}, {F::Manufacturer, 464}, {F::IdentText, 497},
    {F::ManufDate, 530}, {F::UserNote, 563}, {F::WorkingTime, 596},
};

// Puts the file name into the damaged-file message from ProgramText.
QString Damaged(const QString& name)
{
    return ProgramText(txDamaged).arg(name);
}

// Puts the file name into the not-found message from ProgramText.
QString NotFound(const QString& name)
{
    return ProgramText(txNotFound).arg(name);
}

// Byte 0 is the magic's count byte, capped at 10. The following bytes are decoded as Latin-1 and
// uppercased, so a file with "qd-file03" matches "QD-FILE03". The caller has already checked that
// at least 588 bytes are present.
QString UpperMagic(const QByteArray& data)
{
    const int count = std::min<int>(uint8_t(data.at(0)), 10);
    return QString::fromLatin1(data.constData() + 1, count).toUpper();
}

// Builds the current record from a file of an older layout.
TConfigRecord FromOldLayout(const QByteArray& data, const std::vector<TOldPlace>& layout)
{
    // The image starts all zero, so every field missing from `layout` (LeadRes2, OutValues,
    // OutGain, OutOffset, InputFilter) reads back as zero.
    TConfigRecord::Bytes image{};
    for (const TOldPlace& place : layout) {
        // Each field is copied with its size in the current layout. The texts take their count
        // byte plus all their characters, for example 11 bytes for Magic.
        const TFieldPlace& current = CurrentRecordLayout()[size_t(place.field)];
        std::memcpy(image.data() + current.offset, data.constData() + place.offset, size_t(current.size));
    }
    return TConfigRecord::FromBytes(image);
}

// Gives fixed values to the fields that no older layout carries. Only OutGain differs from the
// zero that the rebuilt image already holds.
void SetOutputDefaults(TConfigRecord& r)
{
    r.LeadRes2 = 0;
    r.OutGain = 1.0;
    r.OutOffset = 0;
    for (double& v : r.OutValues)
        v = 0;
    r.InputFilter = 0;
}

// The oldest version counted connections from 0 and kept the working time in
// tens of seconds. A connection 0 stays 0 (no connection to wrap to 255), and
// the working time saturates instead of overflowing.
void UpgradeFile2(TConfigRecord& r)
{
    if (r.ConnCode > 0)
        --r.ConnCode;
    // The product is taken in 64 bits so that it cannot overflow before the clamp. For example
    // 300000000 × 10 = 3000000000 is stored as 2147483647.
    const int64_t seconds = int64_t(r.WorkingTime) * 10;
    r.WorkingTime = int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
    // The record now claims the newer magic, so this conversion is applied once per read of a
    // "QD-FILE2" file.
    r.Magic.SetBytes("QD-FILE2A");
}

// Reads and checks the file; nothing on failure (the caller reports damage).
std::optional<TConfigRecord> ReadVersion(const QString& name, qint64 size)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    file.close();
    // The size must still be the one QFileInfo reported before the read. A file that changed in
    // between counts as damaged.
    if (data.size() != size)
        return std::nullopt;
    return ConfigFromFileBytes(data);
}
} // namespace

std::optional<TConfigRecord> ConfigFromFileBytes(const QByteArray& data)
{
    const qint64 size = data.size();
    // These are the only sizes accepted. Any other size is treated as damage before the magic is
    // looked at.
    if (size != 588 && size != 600 && size != 622 && size != 678 && size != 679)
        return std::nullopt;
    const QString magic = UpperMagic(data);

    TConfigRecord r;
    switch (size) {
    case 679:
    case 678: {
        // The magic and the size must agree: 679 bytes need "QD-FILE04" and 678 bytes need
        // "QD-FILE03".
        if (magic != (size == 679 ? "QD-FILE04" : "QD-FILE03"))
            return std::nullopt;
        TConfigRecord::Bytes image{};
        // For a 678-byte file the last image byte stays at its zero initial value. InputFilter is
        // set to 0 explicitly below as well.
        std::memcpy(image.data(), data.constData(), size_t(size));
        r = TConfigRecord::FromBytes(image);
        if (size == 678)
            r.InputFilter = 0;
        return r;
    }
    case 622:
        if (magic != "QD-FILE2B")
            return std::nullopt;
        r = FromOldLayout(data, kLayout622);
        SetOutputDefaults(r);
        return r;
    case 588:
    case 600: {
        // Both of these sizes accept either of the two oldest magics. Only "QD-FILE2" needs the
        // connection and working-time upgrade.
        if (magic != "QD-FILE2" && magic != "QD-FILE2A")
            return std::nullopt;
        r = FromOldLayout(data, size == 588 ? kLayout588 : kLayout600);
        if (magic == "QD-FILE2")
            UpgradeFile2(r);
        // The 588 and 600 layouts hold none of these fields, so they are zeroed here.
        r.SatCodes = 0;
        r.ErrCodes = 0;
        for (double& c : r.CodeCubic)
            c = 0;
        SetOutputDefaults(r);
        return r;
    }
    default:
        return std::nullopt;
    }
}

// The spans view the static layout vectors, so they stay valid for the whole run.
std::span<const TOlderFieldPlace> OlderFileLayout(int fileSize)
{
    switch (fileSize) {
    case 622:
        return kLayout622;
    case 600:
        return kLayout600;
    case 588:
        return kLayout588;
    default:
        return {};
    }
}

bool LoadConfigFile(QString& name)
{
    // An empty name opens the open dialog. A cancelled dialog counts as a failure with the cancel
    // message, and ConfigRecord is left as it was.
    if (name.isEmpty()) {
        TFileDialogRequest request;
        request.filter = ConfigDialogFilter;
        request.filterIndex = 2;
        request.defaultExt = "qdf";
        request.fileName = "default.qdf";
        request.initialDir = ConfigFileDir;
        const std::optional<QString> chosen = RunFileDialog(request);
        if (!chosen) {
            name = ProgramText(txLoadCancelled);
            return true;
        }
        name = *chosen;
        // The chosen file's folder becomes the starting folder of the next configuration dialog.
        ConfigFileDir = FolderWithSeparator(name);
    }

    const QFileInfo info(name);
    if (!info.exists()) {
        name = NotFound(name);
        return true;
    }
    const qint64 size = info.size();
    // The size is checked before any byte is read, so a file of the wrong size is reported as
    // damaged without being read.
    if (size != 588 && size != 600 && size != 622 && size != 678 && size != 679) {
        name = Damaged(name);
        return true;
    }
    if (!QFileInfo::exists(name)) {
        name = NotFound(name);
        return true;
    }
    const std::optional<TConfigRecord> record = ReadVersion(name, size);
    if (!record) {
        name = Damaged(name);
        return true;
    }
    // This is the only place that changes ConfigRecord. Every earlier return leaves it untouched.
    ConfigRecord = *record;
    return false;
}

bool SaveConfigFile(QString& name)
{
    if (name.isEmpty()) {
        TFileDialogRequest request;
        request.save = true;
        request.filter = ConfigDialogFilter;
        request.filterIndex = 2;
        request.defaultExt = "qdf";
        // The suggested name is the serial number formatted with "%.8d", so 1234 gives
        // "00001234.qdf". A serial number of zero or less falls back to "default.qdf".
        request.fileName = ConfigRecord.SerialNumber > 0 ? FormatC("%.8d.qdf", ConfigRecord.SerialNumber)
                                                         : QStringLiteral("default.qdf");
        request.initialDir = ConfigFileDir;
        const std::optional<QString> chosen = RunFileDialog(request);
        if (!chosen) {
            name = ProgramText(txSaveCancelled);
            return true;
        }
        name = *chosen;
        ConfigFileDir = FolderWithSeparator(name);
    }

    if (QFileInfo::exists(name)) {
        const QString question = ProgramText(txOverwrite).arg(name);
        // Any answer other than Yes, including closing the box, cancels the save.
        if (ShowMessageBox(TMsgKind::Confirmation, question, mbYes | mbNo) != mrYes) {
            name = ProgramText(txSaveCancelled);
            return true;
        }
    }

    // A file the operator may not write stays as it is: the replacement below
    // would otherwise put a new file in its place.
    if (QFileInfo::exists(name) && !QFileInfo(name).isWritable()) {
        name = ProgramText(txCannotSave).arg(name);
        return true;
    }

    // Written beside the target and put in its place only when complete, so a
    // failed write never destroys the file that was there. Unbuffered, so that
    // a short write (a full disk) shows in write()'s count: a buffered flush
    // would not report it.
    const TConfigRecord::Bytes bytes = ConfigRecord.ToBytes();
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        // Discards the partly written copy. The file under `name`, if there was one, keeps its old
        // contents.
        file.cancelWriting();
        name = ProgramText(txCannotSave).arg(name);
        return true;
    }
    return false;
}
