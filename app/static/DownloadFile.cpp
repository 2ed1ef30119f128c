#include "app/static/DownloadFile.h"

#include "app/static/StaticDownload.h"

#include <cerrno>

namespace {

// Free names tried beside a partial name that cannot be taken.
constexpr int kMostFreeNames = 999;

}  // namespace

bool DownloadFile::Create(const std::string& target)
{
    folder_ = StaticDownload::FolderOf(target);
    name_ = target.substr(folder_.size());
    if (file_.Create(folderOrHere(), PartialName(name_)))
        return true;
    if (errno != EEXIST || !createFreeName(name_))
        return false;
    // What stood at the partial name is the part of an earlier download,
    // or a link: it is replaced. What cannot be replaced keeps it.
    file_.Rename(PartialName(name_));
    return true;
}

bool DownloadFile::createFreeName(const std::string& name)
{
    for (int number = 1; number <= kMostFreeNames; ++number) {
        if (file_.Create(folderOrHere(), PartialName(name + "." + std::to_string(number))))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool DownloadFile::Append(std::string_view bytes)
{
    return file_.Append(bytes);
}

bool DownloadFile::Close()
{
    return file_.Close();
}

bool DownloadFile::TakeTargetName()
{
    return file_.Rename(name_);
}

std::string DownloadFile::Path() const
{
    return folder_ + file_.Name();
}

std::string DownloadFile::folderOrHere() const
{
    return folder_.empty() ? "." : folder_;
}

std::string DownloadFile::PartialName(const std::string& name)
{
    return name + ".part";
}
