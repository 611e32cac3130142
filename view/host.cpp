#include "view/host.h"

#include "kernel/data/values/date.h"

namespace wxf {
namespace {

struct Host {
    std::string mainModule;
    std::string date;
};

Host& host()
{
    static Host instance;
    return instance;
}

}  // namespace

void setMainModule(std::string_view name)
{
    host().mainModule = name;
}

const std::string& getMainModule()
{
    return host().mainModule;
}

void setSysDate(std::string_view date)
{
    host().date = date;
}

std::string getSysDate()
{
    return host().date.empty() ? core::OdbDate()._dtos() : host().date;
}

}  // namespace wxf
