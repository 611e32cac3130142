#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace docdesk {

/// Adds the control to the host's layout, which is made when there is none.
inline void fillHost(QWidget& host, QWidget& control)
{
    if (!host.layout())
        (new QVBoxLayout(&host))->setContentsMargins({});
    host.layout()->addWidget(&control);
}

}  // namespace docdesk
