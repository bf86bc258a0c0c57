#pragma once
// The backup codec: byte-oriented Huffman compression of a database file.
//
// Compressed form ("HE3\r"): checksum (xor of all data bytes), the data's
// length (int32 LE), N (int16 LE), N pairs (byte value, code length) in
// ascending order of value, the code table (each value's code, root first),
// then the data's codes; bits are packed from value 1 to value 128 of each
// byte and the data begins at a fresh byte.  Stored form ("HE0\r"): the data
// unchanged.  Empty data, data with one distinct byte value, and data whose
// coded part would be longer than the data are stored.
//
// encode()/decode() never throw; a failure comes back with ok == false,
// empty data and the error's description text.
#include <QByteArray>
#include <QString>

#include <functional>

namespace tamzo::backup {

struct CodecResult {
    bool ok = false;
    QByteArray data;
    QString error;  // the description text of the error, empty on success
};

// Called with the work done in whole per cent, only when the value changes.
using Progress = std::function<void(int percent)>;

// The most decoded bytes accepted: the format's length field holds no more,
// and no restaurant's database comes near it. A smaller limit may be given.
inline constexpr qint64 kDecodeLimit = 0x7fffffff;

CodecResult encode(const QByteArray& input, const Progress& progress = {});
// Data whose decoded form would be larger than limit fails with tooLargeText().
CodecResult decode(const QByteArray& encoded, const Progress& progress = {}, qint64 limit = kDecodeLimit);

// The error texts.
inline constexpr const char* kErrorSourceMissing = "Source file does not exist";
inline constexpr const char* kErrorIdentification =
    "The data either was not compressed with HE3 or is corrupt (identification string not found)";
inline constexpr const char* kErrorChecksum = "The data might be corrupted (checksum did not match expected value)";
QString tooLargeText(qint64 limit);
// The source texts that go with them.
inline constexpr const char* kSourceEncodeFile = "clsHuffman.EncodeFile()";
inline constexpr const char* kSourceDecodeFile = "clsHuffman.DecodeFile()";
inline constexpr const char* kSourceHuffmanDecode = "HuffmanDecode()";
inline constexpr const char* kSourceDecode = "clsHuffman.Decode()";

// In-place forms: the array is replaced by the result; on failure it is left
// as it was and false comes back with the error text in *error.
bool EncodeByte(QByteArray& data, const Progress& progress = {});
bool DecodeByte(QByteArray& data, QString* error = nullptr, const Progress& progress = {});

// Whole files: read the source, code it, replace the destination.  A missing
// source fails with "Source file does not exist"; a write failure with the
// file's own error text.  (Putting the decoded file in place of the database
// is the restore window's work.)
CodecResult EncodeFile(const QString& source, const QString& destination, const Progress& progress = {});
CodecResult DecodeFile(const QString& source, const QString& destination, const Progress& progress = {},
                       qint64 limit = kDecodeLimit);

// Reads a file in the backup format for decoding: stops at once when it does
// not begin like one, and stops reading (failing with tooLargeText()) where
// it grows beyond what data of at most limit bytes can take, so a device or
// pipe without end is never read to its end.
CodecResult readEncodedFile(const QString& source, qint64 limit = kDecodeLimit);

}  // namespace tamzo::backup
