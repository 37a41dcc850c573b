// What the window shows of the learning pipeline (the session's): the check's progress in the
// details, the end of a learning and of a check as the window's signals, and a failure to read
// the information in a message box. The results themselves reach the game model through the
// session; the list and the details show them from there.

#include "catalogue/learningpipeline.h"
#include "window/formmain.h"
#include "window/gamedetails.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void FormMain::connectLearning()
{
    LearningPipeline &learning = m_session->learning();
    connect(&learning, &LearningPipeline::progress, this, &FormMain::showCheckProgress);
    connect(&learning, &LearningPipeline::ended, this, [this] { gameDetails->setProgress(QString()); });
    connect(&learning, &LearningPipeline::checked, this, [this] {
        announce(tr("The ROM check is done."));
        emit romCheckFinished();
    });
    connect(&learning, &LearningPipeline::recalled, this, [this](const QString &emulator) {
        if (m_session->buildOf(emulator) == 0)
            emit knowledgeLoaded();
    });
    connect(&learning, &LearningPipeline::learnt, this, &FormMain::informationLearnt);
    connect(&learning, &LearningPipeline::failed, this, [this](const QString &text) {
        if (m_platform.messageBox)
            m_platform.messageBox->show(text, messageTitle());
    });
}

bool FormMain::isCheckingRoms() const
{
    return m_session->learning().isRunning();
}

void FormMain::showCheckProgress(qsizetype done, qsizetype total)
{
    const QLocale locale;
    const QString progress = tr("Checking ROMs: %1 of %2").arg(locale.toString(done), locale.toString(total));
    gameDetails->setProgress(progress);
    // The status line says so too, at the start and at every tenth, not at every set.
    const qsizetype tenth = std::max<qsizetype>(1, total / 10);
    if (done == 0 || done / tenth != (done - 1) / tenth)
        announce(progress);
}

void FormMain::ShowWorkingGames()
{
    showCatalogue(GameModel::Shown::Working);
}

} // namespace kivrel
