/*
 * Drives the customer add and edit screens through a CustomerScreenFixture and checks four things:
 * field validation on saving, the JSON body each save sends, the snack bar text and colour, and
 * where the router goes afterwards. Saves reach the fixture's backend double, whose scripted
 * replies, held answers and refusals play the parts of server errors, lost replies and lost
 * connectivity. The offline tests set up the shop's store and the offline queue before saving, so
 * a refused save can be kept and later replayed by OfflineSyncService. One test drops the shared
 * fixture and builds its own after shortening the client's receive timeout.
 */
#include "CustomerScreenFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppColors.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/ToggleSwitch.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QFile>

namespace {

// Snack bar colours the tests expect: red for errors, green for success, and orange when a change
// is kept for later sending.
const QColor red = AppColors::error;
const QColor green = AppColors::success;
const QColor warningOrange = AppTheme::warningColor;
// Snack text expected by both kept-save tests, one for a create and one for an edit.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// Maps the short keys used by the validation data rows to the form's inputs. An unknown key gives
// nullptr and the caller uses the result at once, so every row must use one of these nine keys.
CustomInput *fieldNamed(CustomerFormFields *fields, const QString &name)
{
    const QList<QPair<QString, CustomInput *>> inputs{
        {"name", fields->nameInput()},        {"email", fields->emailInput()},
        {"phone", fields->phoneInput()},      {"address", fields->addressInput()},
        {"company", fields->companyNameInput()}, {"tax", fields->taxNumberInput()},
        {"limit", fields->creditLimitInput()}, {"discount", fields->discountInput()},
        {"notes", fields->notesInput()}};
    for (const auto &[key, input] : inputs) {
        if (key == name)
            return input;
    }
    return nullptr;
}

// Lists body members in the order Json iterates them. Callers compare against lists that are not
// alphabetical, so their checks rely on Json keeping members in the order they were added.
QStringList keysOf(const Json &body)
{
    QStringList keys;
    for (const auto &[key, value] : body.items())
        keys << QString::fromStdString(key);
    return keys;
}

} // namespace

class CustomerFormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CustomerScreenFixture> m_fixture;
    CustomerScreenFixture &f() { return *m_fixture; }
    // Create attempts the backend double recorded as POST requests to "/customers/".
    int creates() { return f().backend().requestCount("POST", "/customers/"); }

    // The edit form of a stored customer, once it has loaded.
    AddEditCustomerScreen *openLoadedEdit(const QString &id)
    {
        AddEditCustomerScreen *screen = f().openEdit(id);
        // qWaitFor polls up to its default five seconds. On timeout only a warning is logged and
        // the still-loading screen is returned, so the caller's own checks report the failure.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }))
            qWarning("the customer did not load");
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls init before and cleanup after every test function, so each one gets its own
    // fixture, backend double and window, and none sees another's customers or requests.
    void init() { m_fixture = std::make_unique<CustomerScreenFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each row sets one field. Boundaries: 10 and 15 phone digits pass while 9 and 16 fail, and a
    // discount of 0 or 100 passes while 100.5 and -1 fail. An empty e-mail passes but one of
    // blanks fails, so e-mail may be left empty but not blank.
    void fieldsAreCheckedOnSaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: passes
        QTest::newRow("empty name") << "name" << "" << "Field is required";
        QTest::newRow("blank name") << "name" << "   " << "Field is required";
        QTest::newRow("blank e-mail") << "email" << "   " << "Email is required";
        QTest::newRow("bad e-mail") << "email" << "ann@" << "Please enter a valid email";
        QTest::newRow("empty e-mail") << "email" << "" << "";
        QTest::newRow("9 digits") << "phone" << "070123456" << "Please enter a valid phone number (at least 10 digits)";
        QTest::newRow("10 digits") << "phone" << "0701234567" << "";
        QTest::newRow("15 digits") << "phone" << "070123456789012" << "";
        QTest::newRow("16 digits") << "phone" << "0701234567890123" << "Phone number must not exceed 15 digits";
        QTest::newRow("limit in letters") << "limit" << "ten" << "Please enter a valid number";
        QTest::newRow("negative limit") << "limit" << "-5" << "Cannot be negative";
        QTest::newRow("limit 0") << "limit" << "0" << "";
        QTest::newRow("discount 100") << "discount" << "100" << "";
        QTest::newRow("discount 0") << "discount" << "0" << "";
        QTest::newRow("discount 100.5") << "discount" << "100.5" << "Must be 0-100";
        QTest::newRow("negative discount") << "discount" << "-1" << "Must be 0-100";
        QTest::newRow("discount in letters") << "discount" << "abc" << "Invalid number";
    }
    void fieldsAreCheckedOnSaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        AddCustomerScreen *screen = f().openAdd();
        CustomerFormFields *fields = screen->fields();
        // A valid name is filled first so the only possible error is on the field under test; the
        // name rows overwrite it below.
        fields->nameInput()->setText(QStringLiteral("Ann"));
        CustomInput *input = fieldNamed(fields, field);
        input->setText(text);
        QCOMPARE(input->errorText(), std::nullopt); // nothing is checked while typing

        // Errors are read right after the press without waiting, so the test expects the check to
        // run synchronously on pressing.
        CustomerScreenFixture::press(fields->saveButton());
        if (message.isEmpty()) {
            QCOMPARE(input->errorText(), std::nullopt);
            // A passing form sends exactly one create; the request is asynchronous, so the count
            // is waited for.
            QTRY_COMPARE(creates(), 1);
            return;
        }
        QCOMPARE(input->errorText(), std::optional(message));
        QCOMPARE(f().snackText(), QStringLiteral("Please fix the errors in the form"));
        QCOMPARE(f().snackColor(), red);
        // Lets any queued request go out first, so an asynchronously sent create would still be
        // counted before the zero is checked.
        QCoreApplication::processEvents();
        QCOMPARE(creates(), 0);
    }

    void thePhoneFieldTakesDigitsOnly()
    {
        AddCustomerScreen *screen = f().openAdd();
        QLineEdit *phone = screen->fields()->phoneInput()->lineEdit();
        // Of "07a0-1b2" only the digits 0, 7, 0, 1 and 2 are kept as typed, giving "07012".
        QTest::keyClicks(phone, QStringLiteral("07a0-1b2"));
        QCOMPARE(phone->text(), QStringLiteral("07012"));
        // The amounts take any character; the check on saving reads them.
        QTest::keyClicks(screen->fields()->creditLimitInput()->lineEdit(), QStringLiteral("1e3x"));
        QCOMPARE(screen->fields()->creditLimitInput()->text(), QStringLiteral("1e3x"));
    }

    void aNewCustomerIsSentInOrderAndStandsFirstInTheList()
    {
        f().seed(3);
        CustomersScreen *list = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(list).size(), 3);
        // Remembers how many list loads there were, so the end of the test can show that the new
        // card arrives without a reload.
        const int loads = f().listRequests();

        AddCustomerScreen *screen = f().openAdd();
        CustomerFormFields *fields = screen->fields();
        // Fields are filled in the reverse of the body's order, so the key order checked below
        // comes from the screen and not from the typing.
        fields->notesInput()->setText(QStringLiteral(" Pays on Fridays "));
        fields->discountInput()->setText(QStringLiteral("7.5"));
        fields->creditLimitInput()->setText(QStringLiteral(" 2500 "));
        fields->taxNumberInput()->setText(QStringLiteral("TIN-9"));
        fields->companyNameInput()->setText(QStringLiteral("Ann Ltd"));
        fields->addressInput()->setText(QStringLiteral("Plot 4"));
        fields->phoneInput()->setText(QStringLiteral("0701234567"));
        fields->emailInput()->setText(QStringLiteral("ann@example.com"));
        // Name, notes and limit carry outer blanks that the body must trim: " 2500 " is sent as
        // the number 2500 and "  Ann Achieng " as "Ann Achieng".
        fields->nameInput()->setText(QStringLiteral("  Ann Achieng "));
        CustomerScreenFixture::press(fields->saveButton());
        // Checked before any events run, so the loading text and state must be set on the press
        // itself.
        QCOMPARE(fields->saveButton()->text(), QStringLiteral("Creating Customer..."));
        QVERIFY(fields->saveButton()->isLoading());

        // Reaching "/customers" means the add screen closed after the create succeeded.
        QTRY_COMPARE(f().host->location(), QStringLiteral("/customers"));
        const Json body = f().lastBody("POST", "/customers/");
        QCOMPARE(keysOf(body), QStringList({"name", "is_active", "email", "phone", "address", "company_name",
                                            "tax_number", "credit_limit", "discount_percentage", "notes"}));
        QCOMPARE(body["name"], Json("Ann Achieng"));
        QCOMPARE(body["is_active"], Json(true));
        QCOMPARE(body["email"], Json("ann@example.com"));
        QVERIFY(body["credit_limit"].is_number());
        QCOMPARE(body["credit_limit"].get<double>(), 2500.0);
        QCOMPARE(body["discount_percentage"].get<double>(), 7.5);
        QCOMPARE(body["notes"], Json("Pays on Fridays"));

        QCOMPARE(f().snackText(), QStringLiteral("Ann Achieng created successfully"));
        QCOMPARE(f().snackColor(), green);
        // The new customer stands first, ahead of the three seeded cards, and the unchanged list
        // load count shows no new GET of the list was made.
        QTRY_COMPARE(CustomerScreenFixture::cardNames(list).first(), QStringLiteral("Ann Achieng"));
        QCOMPARE(f().listRequests(), loads);
    }

    void blankOptionalFieldsStayOutOfTheBody()
    {
        AddCustomerScreen *screen = f().openAdd();
        screen->fields()->nameInput()->setText(QStringLiteral("Bob"));
        screen->fields()->addressInput()->setText(QStringLiteral("  "));
        // is_active is always in the body; with the switch off it is sent as false.
        screen->fields()->activeSwitch()->setChecked(false);
        CustomerScreenFixture::press(screen->fields()->saveButton());
        QTRY_COMPARE(creates(), 1);
        // A field of blanks is not empty as typed: it is sent, trimmed.
        QCOMPARE(f().lastBody("POST", "/customers/"),
                 Json::parse(R"({"name": "Bob", "is_active": false, "address": ""})"));
    }

    void aRefusedCreateKeepsTheForm()
    {
        AddCustomerScreen *screen = f().openAdd();
        CustomerFormFields *fields = screen->fields();
        fields->nameInput()->setText(QStringLiteral("Ann"));
        fields->phoneInput()->setText(QStringLiteral("0701234567"));
        // scriptOnce answers only the next matching request, here with a 400 and a per-field
        // message map.
        f().backend().scriptOnce("POST", "/customers/",
                                 BackendReply::json(400, {{"phone", {"Enter a valid phone number."}}}));
        CustomerScreenFixture::press(fields->saveButton());

        // The create failure text nests "Exception: Validation error:" and renders the field map
        // as {field: [messages]}.
        QTRY_COMPARE(
            f().snackText(),
            QStringLiteral(
                "Failed to create customer: Exception: Validation error: {phone: [Enter a valid phone number.]}"));
        QCOMPARE(f().snackColor(), red);
        // A refused create stays on the add route, keeps what was typed and puts the button back
        // to its idle text, enabled.
        QCOMPARE(f().host->location(), QStringLiteral("/customers/add"));
        QCOMPARE(fields->nameInput()->text(), QStringLiteral("Ann"));
        QCOMPARE(fields->phoneInput()->text(), QStringLiteral("0701234567"));
        QVERIFY(!fields->saveButton()->isLoading());
        QVERIFY(fields->saveButton()->isEnabled());
        QCOMPARE(fields->saveButton()->text(), QStringLiteral("Create Customer"));
    }

    void aPressAfterALostReplyCreatesOnce()
    {
        m_fixture.reset(); // one fixture at a time: this one's client takes the short wait
        ScopedDurations durations;
        // 500 ms is the client's wait for a reply; the held reply does not come within it, so the
        // first press ends in a failure.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(500);
        CustomerScreenFixture fixture;
        AddCustomerScreen *screen = fixture.openAdd();
        CustomerFormFields *fields = screen->fields();
        fields->nameInput()->setText(QStringLiteral("Ann"));
        // Applied by the backend; its answer comes after the client gave up.
        fixture.backend().scriptOnce("POST", "/customers/", BackendReply::route().held());
        CustomerScreenFixture::press(fields->saveButton());
        QTRY_VERIFY(fixture.snackText().startsWith(QStringLiteral("Failed to create customer: ")));
        // Waits for the button to be enabled again, since a click on a disabled button does
        // nothing.
        QTRY_VERIFY(fields->saveButton()->isEnabled());

        CustomerScreenFixture::press(fields->saveButton());
        QTRY_COMPARE(fixture.snackText(), QStringLiteral("Ann created successfully"));
        const auto posts = fixture.backend().requests("POST", "/customers/");
        QCOMPARE(posts.size(), 2);
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        // Both posts carry the same non-empty Idempotency-Key, and the backend, which already
        // applied the first, still holds a single customer after the second succeeds.
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QCOMPARE(fixture.customers().size(), 1);
    }

    void aKeptCreateLeavesTheFormAndIsCreatedOnceOnReplay()
    {
        ScopedDurations durations;
        // A zero replay pause lets the sync below replay the queue without waiting.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        // A kept save needs the shop's store and an initialized queue, and connectivity reported
        // as "none"; all are set up before the save.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f().signedIn.shopId());
        OfflineQueueService::instance().initialize();
        f().seed(1);
        CustomersScreen *list = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(list).size(), 1);

        AddCustomerScreen *screen = f().openAdd();
        screen->fields()->nameInput()->setText(QStringLiteral("Offline Ann"));
        // Refusing makes the save fail to reach the backend, which sends it down the
        // keep-for-later path.
        f().backend().refuse();
        CustomerScreenFixture::press(screen->fields()->saveButton());

        QTRY_COMPARE(f().host->location(), QStringLiteral("/customers"));
        QCOMPARE(f().snackText(), keptText);
        QCOMPARE(f().snackColor(), warningOrange);
        // The kept customer is not shown in the list; only the seeded card is there.
        QCOMPARE(CustomerScreenFixture::cardNames(list), QStringList({"Customer 1"}));
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));

        // Back online: the queued copy is the only one.
        QVERIFY(f().backend().resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        // The sync service is given the signed-in client and secure storage, run to completion and
        // then disposed.
        sync.initialize(f().signedIn.client(), f().signedIn.secureStorage());
        testing::await(sync.syncOfflineQueue());
        sync.dispose();
        // One seeded customer plus the replayed copy gives 2. A single recorded create shows the
        // refused attempt never reached the backend, so only the replay was applied.
        QCOMPARE(f().customers().size(), 2);
        QCOMPARE(creates(), 1);
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }

    void aCreateNoFileCanKeepShowsItsFailure()
    {
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        const QString shopId = f().signedIn.shopId();
        DatabaseHelper::instance().initializeForShop(shopId);
        f().openLoadedList();
        AddCustomerScreen *screen = f().openAdd();
        screen->fields()->nameInput()->setText(QStringLiteral("Offline Ann"));
        // The request is held so the save is still in flight while the store is changed under it.
        f().backend().scriptOnce("POST", "/customers/", BackendReply::route().held());
        CustomerScreenFixture::press(screen->fields()->saveButton());
        // Waits until the backend holds the request, so the damage below happens during the save.
        QTRY_COMPARE(f().backend().heldRequestCount(), 1);

        // The shop's store closes under the save and its file is damaged.
        DatabaseHelper::instance().closeDatabase();
        OfflineQueueService::instance().initialize(); // the start-up file, as the app has it
        QFile damaged(store.filePath(DatabaseHelper::shopFileName(shopId)));
        // Overwrites the shop's file with 4096 'x' bytes so it cannot be read as a store.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        // Refusing now ends the held request as a lost connection, and the screen must then try to
        // keep a save it has no store for.
        f().backend().refuse();

        QTRY_VERIFY(!screen->fields()->saveButton()->isLoading());
        // The text ends with the plain connection message, not the kept one; the screen stays on
        // the add route and nothing is pending.
        QVERIFY(f().snackText().endsWith(QStringLiteral("No internet connection. Please check your network.")));
        QCOMPARE(f().snackColor(), red);
        QCOMPARE(f().host->location(), QStringLiteral("/customers/add"));
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
        QVERIFY(f().backend().resume());
    }

    void theEditFormShowsTheCustomerAndSavesChangesAndClearedFields()
    {
        const QString id = f().add(Json{{"name", "Ann"}, {"email", "ann@example.com"}, {"phone", "0701234567"},
                                        {"credit_limit", 50000}, {"discount_percentage", 0}, {"is_active", false}});
        CustomersScreen *list = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(list).size(), 1);
        // Reading and awaiting the detail provider first caches this customer, so the end of the
        // test can show that the save refreshes that same entry.
        auto &one = f().container().read(customerProvider, id);
        testing::await(one.future());
        const int loads = f().listRequests();

        AddEditCustomerScreen *screen = f().openEdit(id);
        // Right after the push the customer is still loading and saving is disabled until it
        // arrives.
        QVERIFY(screen->isLoading());
        QVERIFY(!screen->fields()->saveButton()->isEnabled());
        QTRY_VERIFY(!screen->isLoading());
        CustomerFormFields *fields = screen->fields();
        QCOMPARE(fields->nameInput()->text(), QStringLiteral("Ann"));
        // The stored 50000 shows as "50000.0", the zero discount shows empty and the never-stored
        // address is empty.
        QCOMPARE(fields->creditLimitInput()->text(), QStringLiteral("50000.0"));
        QCOMPARE(fields->discountInput()->text(), QString());
        QCOMPARE(fields->addressInput()->text(), QString());
        QVERIFY(!fields->activeSwitch()->isChecked());
        QVERIFY(fields->saveButton()->isEnabled());

        fields->emailInput()->setText(QString());
        fields->nameInput()->setText(QStringLiteral("Ann Achieng"));
        CustomerScreenFixture::press(fields->saveButton());
        QCOMPARE(fields->saveButton()->text(), QStringLiteral("Updating Customer..."));
        QTRY_COMPARE(f().host->location(), QStringLiteral("/customers"));

        const Json body = f().lastBody("PATCH", "/customers/" + id + "/");
        // The body holds the name, is_active, the e-mail that was cleared (sent as "") and the
        // stored phone and credit_limit. The discount that loaded empty and stayed empty is left
        // out, as is the never-stored address.
        QCOMPARE(keysOf(body), QStringList({"name", "is_active", "email", "phone", "credit_limit"}));
        QCOMPARE(body["email"], Json(""));
        QCOMPARE(body["credit_limit"].get<double>(), 50000.0);
        QCOMPARE(body["is_active"], Json(false));
        QCOMPARE(f().snackText(), QStringLiteral("Ann Achieng updated successfully"));
        QCOMPARE(f().snackColor(), green);
        QTRY_COMPARE(CustomerScreenFixture::cardNames(list), QStringList({"Ann Achieng"}));
        QCOMPARE(f().listRequests(), loads);
        // The detail and the creditor page read the saved values on return.
        const CustomerModel saved = testing::await(one.future());
        QCOMPARE(saved.name, QStringLiteral("Ann Achieng"));
        QCOMPARE(saved.email, std::optional<QString>(QString()));
    }

    void anEmptiedAmountIsSavedAsZero()
    {
        const QString id = f().add(Json{{"name", "Ann"}, {"credit_limit", 800}, {"discount_percentage", 5}});
        AddEditCustomerScreen *screen = openLoadedEdit(id);
        // Amounts the user empties are sent as 0.0 rather than left out: 800 and 5 both become 0.
        screen->fields()->creditLimitInput()->setText(QString());
        screen->fields()->discountInput()->setText(QString());
        CustomerScreenFixture::press(screen->fields()->saveButton());
        QTRY_COMPARE(f().backend().requestCount("PATCH", "/customers/" + id + "/"), 1);
        const Json body = f().lastBody("PATCH", "/customers/" + id + "/");
        QCOMPARE(body["credit_limit"].get<double>(), 0.0);
        QCOMPARE(body["discount_percentage"].get<double>(), 0.0);
    }

    void anEditFormThatCouldNotLoadCannotSave()
    {
        const QString id = f().add(Json{{"name", "Ann"}});
        // A 500 answer to the edit screen's GET of this customer makes the load fail.
        f().backend().scriptOnce("GET", "/customers/" + id + "/", BackendReply::json(500, {{"detail", "boom"}}));
        AddEditCustomerScreen *screen = openLoadedEdit(id);
        QCOMPARE(f().snackText(), QStringLiteral("Error loading customer: Failed to load customer: Server error. "
                                                 "Please try again later."));
        QCOMPARE(f().snackColor(), red);
        CustomerFormFields *fields = screen->fields();
        // The form is still shown but cannot save; even after typing, a press sends no PATCH.
        QVERIFY(fields->isVisible());
        QVERIFY(!fields->saveButton()->isEnabled());

        fields->nameInput()->setText(QStringLiteral("Someone else"));
        CustomerScreenFixture::press(fields->saveButton());
        // Lets any asynchronously sent PATCH go out before the zero count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(f().backend().requestCount("PATCH", "/customers/" + id + "/"), 0);
    }

    void aRefusedEditReadsTheMessageAlone()
    {
        const QString id = f().add(Json{{"name", "Ann"}});
        AddEditCustomerScreen *screen = openLoadedEdit(id);
        f().backend().scriptOnce("PATCH", "/customers/" + id + "/", BackendReply::json(400, {{"name", {"Too long."}}}));
        CustomerScreenFixture::press(screen->fields()->saveButton());
        // Unlike the create failure text, the edit failure has no "Exception: " between its prefix
        // and the validation text.
        QTRY_COMPARE(f().snackText(),
                     QStringLiteral("Failed to update customer: Validation error: {name: [Too long.]}"));
        QCOMPARE(f().snackColor(), red);
        // After a refused edit the form is no longer saving and the button is back to its idle
        // text.
        QVERIFY(!screen->fields()->isSaving());
        QCOMPARE(screen->fields()->saveButton()->text(), QStringLiteral("Update Customer"));
    }

    void aKeptEditLeavesTheForm()
    {
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f().signedIn.shopId());
        OfflineQueueService::instance().initialize();
        const QString id = f().add(Json{{"name", "Ann"}});
        // The list is opened first so the edit screen is pushed on top of it.
        f().openList();
        AddEditCustomerScreen *screen = openLoadedEdit(id);
        f().backend().refuse();
        CustomerScreenFixture::press(screen->fields()->saveButton());
        QTRY_COMPARE(f().host->location(), QStringLiteral("/customers"));
        QCOMPARE(f().snackText(), keptText);
        QCOMPARE(f().snackColor(), warningOrange);
        QVERIFY(f().backend().resume());
    }
};

TESOKA_TEST(CustomerFormsTest);
#include "CustomerFormsTest.moc"
