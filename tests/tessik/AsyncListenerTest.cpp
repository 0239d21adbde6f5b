/*
 * Exercises AsyncParamListener and AsyncChangeListener against a real parameter tree and a real
 * broadcaster. Each test makes changes, on a second thread or on the message thread, checks where
 * needed that nothing has run yet, and then pumps the message loop to let deliveries through. The
 * test body runs on the message thread, so a pending callback can only arrive while messages are
 * being pumped; that is what makes the checks for zero updates reliable. Other tests destroy the
 * listener, the component or the captured state while a change is pending and expect no callback.
 */
#include "UiTestSupport.h"
#include "support/AllocationGuard.h"
#include "tessik/widgets/AsyncChangeListener.h"
#include "tessik/widgets/AsyncParamListener.h"

#include <thread>

namespace
{
using quarlow::test::pumpMessagesUntil;
using tessik::widgets::AsyncChangeListener;
using tessik::widgets::AsyncParamListener;

// A component that counts the updates it receives and the value it saw last.
struct Follower : juce::Component
{
    int updates = 0;
    // Starts outside the normalised range 0 to 1, so a callback that never ran cannot pass for one
    // that saw a real value.
    float lastSeen = -1.0f;
    juce::StringArray ids;
    // Combined with &= at each delivery, so a single delivery on the wrong thread leaves it false
    // for good.
    bool onMessageThread = true;
};

// Changes a parameter from a thread that is not the message thread, as a host or the audio thread does.
void changeFromOtherThread (juce::RangedAudioParameter& param, std::initializer_list<float> values)
{
    // Joining before returning means every change has been made when the caller goes on. It also
    // keeps the references captured by the lambda valid, because param and values outlive the
    // thread.
    std::thread ([&param, values] {
        for (float v : values)
            param.setValueNotifyingHost (v);
    }).join();
}

TEST (AsyncParamListener, ChangeFromAnotherThreadArrivesOnTheMessageThreadWithTheFinalValue)
{
    quarlow::test::TreeHolder holder;
    Follower follower;
    auto listener = AsyncParamListener::forComponent (holder.tree, { "a" }, follower, [&holder] (Follower& f)
                                                      {
                                                          ++f.updates;
                                                          // Reads the parameter at delivery time instead of
                                                          // receiving a value with the change. Of 0.2, 0.5 and
                                                          // 0.9 it therefore sees only 0.9.
                                                          f.lastSeen = holder.param ("a").getValue();
                                                          f.onMessageThread &= juce::MessageManager::getInstance()->isThisTheMessageThread();
                                                      });

    changeFromOtherThread (holder.param ("a"), { 0.2f, 0.5f, 0.9f });
    EXPECT_EQ (follower.updates, 0); // nothing runs on the changing thread

    ASSERT_TRUE (pumpMessagesUntil ([&] { return follower.updates > 0; }));
    // The wait above ends at the first delivery. Pumping on gives a wrongly queued second one the
    // chance to arrive before the count is checked.
    quarlow::test::catchUp();
    EXPECT_EQ (follower.updates, 1); // three changes, one delivery
    EXPECT_FLOAT_EQ (follower.lastSeen, 0.9f);
    EXPECT_TRUE (follower.onMessageThread);
}

TEST (AsyncParamListener, TheChangingThreadNeitherAllocatesNorCallsBack)
{
    quarlow::test::TreeHolder holder;
    int calls = 0;
    AsyncParamListener listener (holder.tree, { "a", "b" }, [&calls] { ++calls; });

    // A non-zero start makes the check below fail unless the thread really stored its count.
    std::size_t allocations = 99;
    // Built before the guard exists, because creating a juce::String from text allocates and would
    // be counted against the listener.
    const juce::String a ("a"), b ("b"), other ("not.listened"); // the framework passes ids it already holds
    std::thread ([&] {
        quarlow::test::AllocationGuard guard;
        // Fifty changes for each id, all made before the loop runs, have to merge into one
        // callback per id, which gives the total of 2 below.
        for (int i = 0; i < 100; ++i)
            listener.parameterChanged (i % 2 == 0 ? a : b, 0.5f);
        listener.parameterChanged (other, 0.5f);
        // Read while the guard is still in scope, so it covers all 101 calls.
        allocations = guard.allocations();
    }).join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (calls, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return calls >= 2; }));
    quarlow::test::catchUp();
    EXPECT_EQ (calls, 2); // once per changed id
}

TEST (AsyncParamListener, ChangeOnTheMessageThreadIsDeliveredLaterNeverInsideTheChange)
{
    quarlow::test::TreeHolder holder;
    Follower follower;
    auto listener = AsyncParamListener::forComponentWithParameterId (holder.tree, { "a", "b" }, follower,
                                                                     [] (Follower& f, const juce::String& id)
                                                                     {
                                                                         ++f.updates;
                                                                         f.ids.add (id);
                                                                     });

    // Made on the message thread itself, where a direct call would be possible; the zero on the
    // next line shows that delivery still waits for the loop.
    holder.param ("b").setValueNotifyingHost (0.7f);
    EXPECT_EQ (follower.updates, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return follower.updates > 0; }));
    EXPECT_EQ (follower.ids, juce::StringArray ("b"));

    holder.param ("a").setValueNotifyingHost (0.1f);
    holder.param ("b").setValueNotifyingHost (0.2f);
    // Waits for 3 in total: one delivery from the first round and one for each of the two ids
    // changed since.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return follower.updates >= 3; }));
    EXPECT_EQ (follower.ids, juce::StringArray ({ "b", "a", "b" }));

    // After the listener is gone the tree has nothing to notify, so the count stays at 3 however
    // long the loop is pumped.
    listener.reset();
    holder.param ("a").setValueNotifyingHost (0.3f);
    quarlow::test::catchUp();
    EXPECT_EQ (follower.updates, 3);
}

TEST (AsyncParamListener, NothingTouchesADeletedComponentOrRunsAfterTheListenerIsGone)
{
    quarlow::test::TreeHolder holder;
    // Declared outside Owner so that a stray callback could still be counted after the component
    // has been deleted.
    int touched = 0;

    // The usual ownership: the component holds its listener and dies with it while a change waits.
    struct Owner : juce::Component
    {
        std::unique_ptr<AsyncParamListener> listener;
    };
    auto owner = std::make_unique<Owner>();
    owner->listener = AsyncParamListener::forComponent (holder.tree, { "a" }, *owner, [&touched] (Owner&) { ++touched; });
    changeFromOtherThread (holder.param ("a"), { 0.4f });
    // Deletes the component and its listener after the change was made but before any message has
    // run, so the delivery is pending at this moment.
    owner.reset();

    // A listener whose callback captures state that dies with it: removed, it must never run.
    auto captured = std::make_unique<int> (0);
    auto plain = std::make_unique<AsyncParamListener> (holder.tree, juce::StringArray { "b" }, [p = captured.get()] { ++*p; });
    changeFromOtherThread (holder.param ("b"), { 0.4f });
    // The listener goes before the int its callback points to. In the opposite order the callback
    // would hold a dangling pointer while still registered.
    plain.reset();
    captured.reset();

    // A component deleted while its listener lives on elsewhere: the safe pointer finds it gone.
    auto orphan = std::make_unique<Follower>();
    auto outliving = AsyncParamListener::forComponent (holder.tree, { "a" }, *orphan, [] (Follower& f) { ++f.updates; });
    // Here the component goes first and the change comes afterwards, so the listener is still
    // registered and does get notified. Its callback must not be given the deleted Follower.
    orphan.reset();
    changeFromOtherThread (holder.param ("a"), { 0.8f });

    // Pumps once for all three cases. Only the first one counts in touched; in the other two a
    // stray callback would write to freed memory.
    quarlow::test::catchUp();
    EXPECT_EQ (touched, 0);
}

TEST (AsyncParamListener, CallbackMayDestroyItsOwnListener)
{
    quarlow::test::TreeHolder holder;
    std::unique_ptr<AsyncParamListener> listener;
    juce::StringArray seen;
    listener = std::make_unique<AsyncParamListener> (holder.tree, juce::StringArray { "a", "b" },
                                                     [&] (const juce::String& id)
                                                     {
                                                         // Recorded before the reset, because destroying the
                                                         // listener may destroy this lambda and its captures
                                                         // too. Nothing captured may be used after that line.
                                                         seen.add (id);
                                                         listener.reset();
                                                     });
    // Both changes are pending before the loop runs, so the callback for "a" destroys the listener
    // while "b" still waits.
    changeFromOtherThread (holder.param ("a"), { 0.3f });
    changeFromOtherThread (holder.param ("b"), { 0.3f });

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! seen.isEmpty(); }));
    quarlow::test::catchUp();
    EXPECT_EQ (seen, juce::StringArray ("a")); // "b" was pending but its listener is gone
}

TEST (AsyncParamListener, UnknownIdsRegisterNothing)
{
    quarlow::test::TreeHolder holder;
    int calls = 0;
    // The tree has no parameter with this id. Construction has to accept that, and a change to
    // another parameter must not reach the callback.
    AsyncParamListener listener (holder.tree, { "missing" }, [&calls] { ++calls; });
    changeFromOtherThread (holder.param ("a"), { 0.6f });
    quarlow::test::catchUp();
    EXPECT_EQ (calls, 0);
}

TEST (AsyncChangeListener, RepeatedChangesBeforeTheLoopRunsGiveOneCallback)
{
    juce::ChangeBroadcaster broadcaster;
    Follower follower;
    auto listener = AsyncChangeListener::forComponent (broadcaster, follower, [] (Follower& f) { ++f.updates; });

    // Two messages sent before the loop runs merge into one, so the count reaches 1 and not 2.
    broadcaster.sendChangeMessage();
    broadcaster.sendChangeMessage();
    EXPECT_EQ (follower.updates, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return follower.updates > 0; }));
    quarlow::test::catchUp();
    EXPECT_EQ (follower.updates, 1);

    auto doomed = std::make_unique<Follower>();
    auto second = AsyncChangeListener::forComponent (broadcaster, *doomed, [] (Follower& f) { ++f.updates; });
    broadcaster.sendChangeMessage();
    // Deleted while the broadcast is still pending. The first listener receives it as usual,
    // taking follower from 1 to 2, while the second has no component left to update.
    doomed.reset();
    quarlow::test::catchUp();
    EXPECT_EQ (follower.updates, 2);

    listener.reset();
    second.reset();
    broadcaster.sendChangeMessage();
    quarlow::test::catchUp();
    EXPECT_EQ (follower.updates, 2);
}
} // namespace
