#include "app/static/DownloadFile.h"

#include "app/static/StaticDownload.h"

DownloadFile::~DownloadFile()
{
    if (IsOpen())
        KeepPartial();
}

bool DownloadFile::Create(const std::string& target)
{
    folder_ = StaticDownload::FolderOf(target);
    name_ = target.substr(folder_.size());
    return file_.Create(folder_.empty() ? "." : folder_, name_);
}

bool DownloadFile::Append(std::string_view bytes)
{
    return file_.Append(bytes);
}

bool DownloadFile::Complete()
{
    return file_.Name(name_);
}

std::optional<std::string> DownloadFile::KeepPartial()
{
    if (file_.Name(PartialName(name_)))
        return folder_ + PartialName(name_);
    file_.Discard();
    return std::nullopt;
}

std::string DownloadFile::PartialName(const std::string& name)
{
    return name + ".part";
}
