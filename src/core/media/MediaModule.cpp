#include "core/media/MediaModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

#include <dlfcn.h>

namespace {

// The folder of the library this code is in: the module is built beside it.
QString ownFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void *>(&MediaModule::functions), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

const MediaFunctions *load()
{
    QLibrary module(QDir(ownFolder()).filePath(QStringLiteral(TESOKA_MEDIA_MODULE_FILE)));
    using Entry = const MediaFunctions *(*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve(MediaModule::entryPoint));
    if (!entry) {
        qWarning().noquote() << "Sound and camera are unavailable:" << module.errorString();
        return nullptr;
    }
    return entry(); // the module stays loaded for the rest of the process
}

} // namespace

namespace MediaModule {

const MediaFunctions *functions()
{
    static const MediaFunctions *const loaded = load();
    return loaded;
}

} // namespace MediaModule
