/*
 * Builds the frame that every table page shares: a help label, a hidden status line, and a
 * standard item model behind a sort proxy. The view is added later by addView so that subclasses
 * can put their own controls between the labels and the table.
 */
#include "widgets/goals/TablePage.h"

#include "widgets/shared/CopyableTables.h"

#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace tallymere
{

TablePage::TablePage(const QString &name, const QString &help, int sortRole, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    m_layout = new QVBoxLayout(this);
    auto *helpLabel = new QLabel(help, this);
    // The names follow the page: for example, "OffList" gives labelOffListHelp and
    // labelOffListStatus.
    helpLabel->setObjectName(QStringLiteral("label%1Help").arg(name));
    helpLabel->setWordWrap(true);
    // Plain text so that nothing in the help is taken as rich text.
    helpLabel->setTextFormat(Qt::PlainText);
    m_layout->addWidget(helpLabel);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("label%1Status").arg(name));
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    m_layout->addWidget(m_status);

    m_model = new QStandardItemModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(sortRole);
}

void TablePage::addView(const QString &accessibleName)
{
    m_view = new WidgetViewCopyContents(this);
    m_view->setObjectName(QStringLiteral("tableView%1").arg(m_name));
    m_view->setAccessibleName(accessibleName);
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    // Stretch 1 gives the table the height left over by the labels and the controls.
    m_layout->addWidget(m_view, 1);
}

void TablePage::setStatus(const QString &text)
{
    m_status->setText(text);
    // An empty text hides the line, so it takes no room until there is something to say.
    m_status->setVisible(!text.isEmpty());
}

} // namespace tallymere
