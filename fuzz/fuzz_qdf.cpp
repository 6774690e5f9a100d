// The configuration-file reader on the bytes of a file. Whatever it accepts,
// after what the load does to the record besides reading it, and given the
// magic of the current version (as every save puts in when it collects the
// pages), must be saved and read back as the same record: all of its 679
// bytes, text bytes behind a count and NaN payloads included.

#include "model/ConfigFile.h"
#include "model/ConfigLoad.h"
#include "model/Definice.h"
#include "model/Identification.h"
#include "model/ModelTables.h"
#include "shell/ProgramState.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetProgramState();
    BuildModelTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer's own buffer, not a copy: a read past the end of the file
    // then leaves it, which a copy's spare capacity would hide.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TConfigRecord> loaded = ConfigFromFileBytes(file);
    if (!loaded)
        return 0;

    // The rest of an accepted load: the file's identification, and the output
    // values older versions lack, for the type and firmware its text names.
    ConfigRecord = *loaded;
    TakeFileIdentification();
    const QString ident = RVCPomVar.IdentText.Text();
    FixUpOlderOutputValues(TypeIndexByCode(TypeCodeFromIdent(ident).left(16)), FirmwareIndexFromIdent(ident));

    ConfigRecord.Magic.SetText(QStringLiteral("QD-FILE04"));
    const TConfigRecord saved = ConfigRecord;
    const TConfigRecord::Bytes image = saved.ToBytes(); // what SaveConfigFile writes
    const std::optional<TConfigRecord> again =
        ConfigFromFileBytes(QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
    if (!again) {
        std::fprintf(stderr, "a saved record is refused when read back\n");
        std::abort();
    }
    if (!(*again == saved)) {
        const TConfigRecord::Bytes back = again->ToBytes();
        for (size_t i = 0; i < image.size(); ++i)
            if (image[i] != back[i])
                std::fprintf(stderr, "byte %zu saved %02x read back %02x\n", i, image[i], back[i]);
        std::abort();
    }
    return 0;
}
